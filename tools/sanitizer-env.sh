# Sourced by whatever runs the sanitizer tree (test.sh --sanitize, fuzz.sh, soak.sh):
# every report is fatal and leaks are checked. The one suppression file names only
# Mesa's GL driver, which keeps allocations past its unloading; nothing of ours.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/sanitizer/mesa-driver.supp:print_suppressions=0"
