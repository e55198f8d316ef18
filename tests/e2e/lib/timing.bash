# How long a step of an end-to-end test took, from a value of $EPOCHREALTIME
# noted before it. Sourced by the tests that time a step.

# The seconds since $1, a value of $EPOCHREALTIME.
seconds_since() { awk -v s="$1" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f", e - s }'; }
# True when the seconds since $1 ($EPOCHREALTIME) lie between $2 and $3.
took() {
  awk -v s="$1" -v e="$EPOCHREALTIME" -v lo="$2" -v hi="$3" 'BEGIN { exit !(e - s >= lo && e - s <= hi) }'
}
