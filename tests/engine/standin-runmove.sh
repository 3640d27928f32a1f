#!/bin/sh
# Stand-in for the engine starter, for tests of the engine run's failure paths. Installed as
# runmove.pif in a test's engine folder and started like the real starter (in that folder, no
# arguments), it first writes "standin.ran" (its argument count, then the folder it runs in),
# then follows "standin.plan" in the same folder, one step a line:
#   sleep SECONDS        wait (fractions allowed)
#   copy SOURCE TARGET   make TARGET a copy of SOURCE; it appears complete, never half written
#   empty TARGET         create TARGET empty, e.g. a "game.001" that must not end the wait
#   append SOURCE TARGET add SOURCE's bytes to the end of TARGET where it stands (filled in place)
#   remove TARGET        delete TARGET
# A missing plan does nothing more.
printf '%s\n%s\n' "$#" "$(pwd)" > standin.ran
[ -f standin.plan ] || exit 0
tab=$(printf '\t')
cr=$(printf '\r')
while IFS=" $tab$cr" read -r verb first second; do
    case $verb in
    sleep) sleep "$first" ;;
    copy) cp -- "$first" "$second.standin" && mv -f -- "$second.standin" "$second" ;;
    empty) : > "$first" ;;
    append) cat -- "$first" >> "$second" ;;
    remove) rm -f -- "$first" ;;
    esac
done < standin.plan
