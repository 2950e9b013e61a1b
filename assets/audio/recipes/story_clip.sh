# Sound under a word clip: a quiet music-box phrase, 3 s, that the narration is read over. The phrase is
# picked from the clip's name, so each clip has its own and the same name always gives the same phrase.
phrases=("C6 E6 G6 E6 C6:2 G5:6" "A5 C6 E6 C6 D6:2 B5:6" "G5 B5 D6 B5 C6:2 E6:6" "E6 D6 C6 D6 E6:2 G6:6"
         "F5 A5 C6 A5 B5:2 G5:6" "D6 F6 A6 F6 E6:2 C6:6" "C6 G5 E6 C6 G6:2 E6:6" "B5 G5 D6 B5 A5:2 C6:6")
sum=$(printf '%s' "${1:?story_clip: name the clip}" | cksum | cut -d' ' -f1)
melody "$work/phrase.wav" pluck 0.25 "${phrases[$((sum % ${#phrases[@]}))]}"
sx "$work/phrase.wav" "$work/out.wav" pad 0 0.5 gain -8 reverb 50 gain -n -22
