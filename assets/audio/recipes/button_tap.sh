# A button is tapped: a short wooden tick, 70 ms.
sx -n -r $RATE -c 1 -b 16 "$work/tick.wav" synth 0.07 sine 1800:700 fade q 0.001 0.07 0.06
sx -n -r $RATE -c 1 -b 16 "$work/noise.wav" synth 0.02 pinknoise fade q 0.001 0.02 0.018 gain -12
sx -m "$work/tick.wav" "$work/noise.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/out.wav" gain -n -3
