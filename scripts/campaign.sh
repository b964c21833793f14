#!/usr/bin/env bash
# The long fault campaign over every built program: random key streams (from the main menu
# and by --start with random chain-state values), kills at random moments of the writers,
# the writers on a small disk at a sweep of free-space levels (as root), each over the
# ordinary build and, when it is there, the sanitizer build (scripts/test.sh makes it);
# then the long libFuzzer run of the parsers. Each part prints its runs, failures and worst
# consequence. The test suite runs a small fixed-seed part of each (labels campaign, fuzz).
#
#   scripts/campaign.sh [KEY_RUNS [KILL_RUNS [FUZZ_SECONDS]]]    (defaults 5000 500 300)
#   QUILLARY_CAMPAIGN_SEED=N fixes the seed (default: the time)
set -uo pipefail
cd "$(dirname "$0")/.."
key_runs=${1:-5000}
kill_runs=${2:-500}
fuzz_seconds=${3:-300}
seed=${QUILLARY_CAMPAIGN_SEED:-$(date +%s)}
echo "campaign: seed $seed"
status=0
for bin in build/bin build-sanitize/bin; do
  [ -x "$bin/quillary" ] || continue
  echo "== $bin"
  export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer/lsan.supp:print_suppressions=0"
  python3 tools/campaign/campaign.py keys --runs "$key_runs" --seed "$seed" --bin "$bin" || status=1
  python3 tools/campaign/campaign.py kill --runs "$kill_runs" --seed "$seed" --bin "$bin" || status=1
  python3 tools/campaign/campaign.py diskfull --seed "$seed" --bin "$bin"
  rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] && status=1
done
[ "$fuzz_seconds" -gt 0 ] && { scripts/fuzz.sh "$fuzz_seconds" || status=1; }
exit "$status"
