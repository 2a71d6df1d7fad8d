"""The try-it demo: the same window in surroundings of its own, against
InstallKorvaneDemo."""

from harness import DONE, INSTALL, READY, WORKING, case, expect, failure_message


@case(demo=True)
def demo_installs(run):
    # The machine's /Applications and agent path stay empty: the demo brings its own.
    window = run.start()
    expect(READY in run.wait_ready(),
           "the demo's ready screen names its own Premiere Pro")
    window.click(INSTALL)
    window.wait_for_text(WORKING)
    window.wait_for_text(DONE, timeout=15)


@case(demo=True)
def demo_fails(run):
    window = run.start(arguments=["--fail"])
    run.wait_ready()
    window.click(INSTALL)
    window.wait_for_text(failure_message("Error: Premiere Pro is running. Quit it and try again. "
                                         "Installation failed (code -1606)."), timeout=15)
