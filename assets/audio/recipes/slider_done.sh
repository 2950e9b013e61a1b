# A slide-to-confirm slider reaches its end: two rising bell tones, 0.5 s.
melody "$work/bell.wav" pluck 0.12 "E6 B6:3"
sx "$work/bell.wav" "$work/out.wav" reverb 25 gain -n -4
