# Selector music: a bright plucked tune over a soft bass, 16 bars of 8 quavers at 120 bpm (16 s), looping.
step=0.25
lead="C5 E5 G5 E5 A5 G5 E5 - F5 A5 C6 A5 G5:2 - - \
      E5 G5 C6 G5 A5 F5 D5 - D5 F5 A5 F5 G5:2 E5 - \
      C5 E5 G5 E5 A5 G5 E5 - F5 A5 C6 A5 G5:2 - - \
      A5 G5 F5 E5 D5 E5 F5 D5 C5:4 - - - -"
bass="C3:4 G3:4 F3:4 C3:4 A2:4 F3:4 G3:4 G2:4 C3:4 G3:4 F3:4 C3:4 F3:4 G3:4 C3:4 C3:4"
melody "$work/lead.wav" pluck $step "$lead"
melody "$work/bass.wav" triangle $step "$bass"
sx "$work/bass.wav" "$work/bass_soft.wav" gain -14
sx -m "$work/lead.wav" "$work/bass_soft.wav" "$work/out.wav" gain -4
loop_seamless "$work/out.wav" 16 reverb 40 50 60 gain -n -8
