# A book is chosen: a rising whoosh with a sparkling arpeggio, about 1 s.
sx -n -r $RATE -c 1 -b 16 "$work/sweep.wav" synth 0.6 sine 300:1400 fade q 0.05 0.6 0.3 gain -10
melody "$work/arp.wav" pluck 0.07 "C6 E6 G6 C7 E7 G7:6"
sx "$work/sweep.wav" "$work/sweep_pad.wav" pad 0 0.4
sx -m "$work/sweep_pad.wav" "$work/arp.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/tail.wav" pad 0 1
sx "$work/tail.wav" "$work/wet.wav" reverb 30 gain -n -3
sx "$work/wet.wav" "$work/out.wav" trim 0 1.1 fade 0 -0 0.3
