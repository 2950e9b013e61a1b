# A small bird beats its wings: two soft feathery whooshes, 0.26 s, one per pass of the flap clip.
sx -n -r $RATE -c 1 -b 16 "$work/whoosh.wav" synth 0.11 pinknoise fade q 0.02 0.11 0.08 bandpass 900 1.2q gain -6
sx "$work/whoosh.wav" "$work/gap.wav" pad 0 0.02
sx "$work/gap.wav" "$work/whoosh.wav" "$work/out.wav" gain -n -6
