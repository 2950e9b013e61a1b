# Story music: a slow music-box lullaby in 3/4 at 90 bpm, 16 bars (32 s), looping, kept well under the
# narration (peaks at -24 dB).
step=0.3333333
box="E5:2 G5 C6:2 B5 A5:2 G5 E5:3 \
     F5:2 A5 D6:2 C6 B5:2 A5 G5:3 \
     E5:2 G5 C6:2 B5 A5:2 C6 D6:3 \
     C6:2 B5 A5:2 F5 G5:2 B4 C5:3 \
     E5:2 G5 C6:2 B5 A5:2 G5 E5:3 \
     F5:2 A5 D6:2 C6 B5:2 A5 G5:3 \
     A5:2 F5 E5:2 C5 D5:2 G5 E5:3 \
     D5:2 F5 B4:2 D5 C5:3 -:3"
pad="C4:6 F3:6 C4:6 G3:6 A3:6 F3:6 G3:6 C4:6 C4:6 F3:6 C4:6 G3:6 F3:6 C4:6 G3:6 C4:6"
melody "$work/box.wav" pluck $step "$box"
melody "$work/pad.wav" sine $step "$pad"
sx "$work/pad.wav" "$work/pad_soft.wav" gain -12
sx -m "$work/box.wav" "$work/pad_soft.wav" "$work/out.wav"
loop_seamless "$work/out.wav" 32 reverb 60 50 80 gain -n -24
