# A ghost is touched: a soft bubbly pop, 0.3 s.
sx -n -r $RATE -c 1 -b 16 "$work/pop.wav" synth 0.25 sine 320:980 fade q 0.005 0.25 0.18
sx "$work/pop.wav" "$work/out.wav" pad 0 0.05 reverb 20 gain -n -4
