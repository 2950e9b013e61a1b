# A word is spelled: a fast twinkling run upwards with a shimmer, 1.6 s.
melody "$work/run.wav" pluck 0.05 "C6 D6 E6 G6 A6 C7 D7 E7 G7 A7 C8:16"
sx -n -r $RATE -c 1 -b 16 "$work/shimmer.wav" synth 1.2 sine 2600:3400 fade q 0.1 1.2 0.9 tremolo 18 80 gain -16
sx "$work/shimmer.wav" "$work/shimmer_pad.wav" pad 0.2 0
sx -m "$work/run.wav" "$work/shimmer_pad.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/tail.wav" pad 0 1
sx "$work/tail.wav" "$work/wet.wav" reverb 50 gain -n -3
sx "$work/wet.wav" "$work/out.wav" trim 0 1.6 fade 0 -0 0.4
