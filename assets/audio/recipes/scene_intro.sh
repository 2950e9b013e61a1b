# Sound of a scene's intro clip, by scene: "bedtime" (a yawn-like glide under a music-box phrase) or
# "drink" (a spoon clinking in a cup, then a slurp-like glide).
case ${1:?scene_intro: name the intro} in
  bedtime)
    melody "$work/tune.wav" pluck 0.3 "G5 E5 C5 D5 E5:2 C5:4"
    sx -n -r $RATE -c 1 -b 16 "$work/glide.wav" synth 1.4 sawtooth 420:180 fade q 0.2 1.4 0.6 lowpass 900 gain -14
    ;;
  drink)
    melody "$work/tune.wav" pluck 0.16 "E7 -:2 E7 -:2 E7 - G6 C7:6"
    sx -n -r $RATE -c 1 -b 16 "$work/glide.wav" synth 0.9 sine 260:520 fade q 0.2 0.9 0.4 tremolo 12 60 gain -12
    ;;
  *) echo "scene_intro: unknown intro $1" >&2; exit 1 ;;
esac
sx "$work/glide.wav" "$work/glide_pad.wav" pad 0.8 0
sx -m "$work/tune.wav" "$work/glide_pad.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/out.wav" reverb 40 gain -n -6
