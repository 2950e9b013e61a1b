# Children cheer and clap: five high "yay"s a little apart, over claps; 1.5 s.
voices=("gmw/en+f2 95" "gmw/en+f4 90" "gmw/en+f5 99" "gmw/en+f1 85" "gmw/en+f3 92")
delays=(0 0.05 0.11 0.16 0.08)
parts=()
for i in "${!voices[@]}"; do
  read -r voice pitch <<<"${voices[$i]}"
  "$MORGLET_SAY" "Yaaay!" "$work/yay$i.wav" --voice "$voice" --pitch "$pitch" --rate 170 --tail 0
  sx "$work/yay$i.wav" -r $RATE "$work/yay${i}_r.wav" pad "${delays[$i]}" 0
  parts+=("$work/yay${i}_r.wav")
done
sx -n -r $RATE -c 1 -b 16 "$work/clap.wav" synth 0.06 pinknoise fade q 0.001 0.06 0.05 highpass 900 gain -2
claps=()
for t in 0.02 0.19 0.33 0.47 0.62 0.74 0.9 1.03 1.17 1.3; do
  sx "$work/clap.wav" "$work/clap_$t.wav" pad "$t" 0
  claps+=("$work/clap_$t.wav")
done
sx -m "${claps[@]}" "$work/claps.wav"
sx -m "${parts[@]}" "$work/yays.wav"
sx -m -v 1 "$work/yays.wav" -v 0.7 "$work/claps.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/tail.wav" pad 0 1
sx "$work/tail.wav" "$work/wet.wav" reverb 25 gain -n -2
sx "$work/wet.wav" "$work/out.wav" trim 0 1.5 fade 0 -0 0.25
