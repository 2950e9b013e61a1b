# The app's name said brightly over a small chime.
"$MORGLET_SAY" "Morglet Dazer!" "$work/voice22.wav" --pitch 70 --rate 130 --tail 0.3
sx "$work/voice22.wav" -r $RATE "$work/voice.wav"
melody "$work/chime.wav" pluck 0.09 "G5 C6 E6:8"
sx -m -v 1 "$work/voice.wav" -v 0.35 "$work/chime.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/out.wav" reverb 20 gain -n -2
