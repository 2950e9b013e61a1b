# Ghosts float in: a wavering, friendly "wooo", 1.4 s.
sx -n -r $RATE -c 1 -b 16 "$work/a.wav" synth 1.2 sine 330/520 fade q 0.2 1.2 0.5 tremolo 5 40
sx -n -r $RATE -c 1 -b 16 "$work/b.wav" synth 1.2 sine 495/780 fade q 0.3 1.2 0.5 tremolo 6 50 gain -9
sx -m "$work/a.wav" "$work/b.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/out.wav" pad 0 0.2 reverb 60 gain -n -5
