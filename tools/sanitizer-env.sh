# Sourced by whatever runs the sanitizer tree (test.sh --sanitize, fuzz.sh, soak.sh):
# every report is fatal and leaks are checked. Nothing of ours is suppressed.
#
# Mesa's software GL driver is unloaded at exit while its globals still hold what it
# allocated, which the leak check then reports from an unknown module. Whatever draws
# runs with the driver kept loaded (LD_PRELOAD="$gl_driver"), so that memory stays
# reachable; the one suppression file names only that driver.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/sanitizer/mesa-driver.supp:print_suppressions=0"
gl_driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n1)
