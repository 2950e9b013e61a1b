# A menu slides in ("up") or out ("down"): a breathy swoosh, 0.45 s. Argument: up or down.
case ${1:-up} in up) sweep=400:2400 ;; down) sweep=2400:400 ;; *) echo "menu_swoosh: up or down" >&2; exit 1 ;; esac
sx -n -r $RATE -c 1 -b 16 "$work/noise.wav" synth 0.45 pinknoise fade q 0.12 0.45 0.25
sx -n -r $RATE -c 1 -b 16 "$work/tone.wav" synth 0.45 sine $sweep fade q 0.12 0.45 0.25 gain -14
sx -m "$work/noise.wav" "$work/tone.wav" "$work/mix.wav"
sx "$work/mix.wav" "$work/out.wav" bandpass 1200 1.5q gain -n -6
