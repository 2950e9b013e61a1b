#!/usr/bin/env bash
# Runs one sound recipe of assets/audio/recipes and writes its WAV (mono, 16 bit, 44.1 kHz).
#   run_recipe.sh RECIPE_FILE OUT_WAV [ARGS...]
# A recipe is a bash fragment that reads its arguments from "$@", builds its parts in "$work" with the
# helpers below and leaves the result in "$work/out.wav". MORGLET_SAY names the speaking tool, SOX the sox
# program (default: sox on the PATH).
set -euo pipefail

recipe=$1
out=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RATE=44100

# Every sox call goes through here: -R fixes the seed of noise and dither, so a recipe repeats byte for byte.
sx() { "${SOX:-sox}" -R "$@"; }

# Semitones from A4 of a note name such as C4, F#3 or Bb5, in the form sox's synth takes ("%-9").
pitch() {
  local name=$1 letter=${1:0:1} accidental="" octave semitone
  case ${name:1:1} in "#" | b) accidental=${name:1:1} ;; esac
  octave=${name: -1}
  case $letter in C) semitone=0 ;; D) semitone=2 ;; E) semitone=4 ;; F) semitone=5 ;;
    G) semitone=7 ;; A) semitone=9 ;; B) semitone=11 ;; *) echo "bad note $name" >&2; return 1 ;; esac
  case $accidental in "#") semitone=$((semitone + 1)) ;; b) semitone=$((semitone - 1)) ;; esac
  echo "%$(( (octave - 4) * 12 + semitone - 9 ))"
}

silence() { sx -n -r $RATE -c 1 -b 16 "$1" trim 0 "$2"; }

# One note of length SECONDS: pluck and its kin decay by themselves; steady tones get a soft envelope.
note() {
  local file=$1 seconds=$2 voice=$3 name=$4
  if [ "$name" = "-" ]; then silence "$file" "$seconds"; return; fi
  case $voice in
    pluck) sx -n -r $RATE -c 1 -b 16 "$file" synth "$seconds" pluck "$(pitch "$name")" fade 0 0 0.02 ;;
    *) sx -n -r $RATE -c 1 -b 16 "$file" synth "$seconds" "$voice" "$(pitch "$name")" fade q 0.02 0 0.08 ;;
  esac
}

# A row of notes, each STEP seconds times its count: "C5 E5:2 - G5" (a dash rests).
melody() {
  local file=$1 voice=$2 step=$3 notes=$4 parts=() i=0 token name count
  for token in $notes; do
    name=${token%%:*}
    count=1
    [ "$token" != "$name" ] && count=${token#*:}
    note "$work/note_$i.wav" "$(awk -v s="$step" -v c="$count" 'BEGIN { print s * c }')" "$voice" "$name"
    parts+=("$work/note_$i.wav")
    i=$((i + 1))
  done
  sx "${parts[@]}" "$file"
  rm -f "${parts[@]}"
}

# A looping piece: the music played twice with its effects, keeping the second pass, so that the echo
# of the end already sounds under the beginning and the loop has no seam.
loop_seamless() {
  local file=$1 seconds=$2
  shift 2
  sx "$file" "$work/twice.wav" repeat 1 "$@"
  sx "$work/twice.wav" "$work/loop.wav" trim "$seconds" "$seconds"
  mv "$work/loop.wav" "$file"
}

# shellcheck source=/dev/null
source "$recipe"

mkdir -p "$(dirname "$out")"
sx "$work/out.wav" -r $RATE -c 1 -b 16 "$out"
