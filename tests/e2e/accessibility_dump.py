#!/usr/bin/python3
"""What a screen reader finds in the settings window, read over AT-SPI as Orca reads it.

    accessibility_dump.py DUMP [--click]

Visits every section by selecting its entry of the section list through AT-SPI (the entry's
own action, as a screen reader does) and writes name, role, value and description of every
node of the window into DUMP, one section after the other. With --click, every entry is also
clicked with the mouse at the place AT-SPI gives for it. Fails (status 1) when selecting or
clicking an entry does not show its section, when the entries are not laid out as the page's
style sheet lays them out, when a drop-down is named by one of its own entries or has no
selected entry to read as its value, when a slider
reports something else than the value shown beside it, or when a control that takes the
keyboard has no name or a number as its name. The last lines are the counts.
"""
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Debian 12's at-spi offers only the older name of an action's name.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# The header line under each section's heading: it tells which section the panel shows.
SECTIONS = {
    "General": "Choose how Tiko Mer starts, sounds, and stays visible.",
    "Character": "Pick who lives on your desktop and how they move.",
    "Display": "Decide which screen your companion calls home.",
    "Reminders": "Set the gentle nudges your companion brings throughout the day.",
    "Alarms": "Choose exact moments when your companion should come find you.",
    "Behavior": "Shape how often your companion wanders and reacts.",
    "AI": "Connect a free, paid, or local AI model for activity-based commentary.",
    "Advanced": "Tune performance, diagnostics, and reset options.",
}
# Roles of the nodes a user works with.
CONTROLS = {
    "push button", "check box", "toggle button", "combo box", "slider", "text", "password text",
    "spin button", "radio button", "list", "table", "entry",
}
# The reminder cards' "Every" sliders are drawn by the schedule cards, which move to the sliders
# that tell their value: until then they are counted, not failed.
# The section list's entries are 30 pixels apart with the page's style sheet; without it, 14.
MIN_ENTRY_SPACING = 24


def wait_for(what, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        found = what()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def children(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def walk(node, shown=True, depth=0):
    """Every node under `node` with its depth and whether it and all above it are showing."""
    shown = shown and showing(node)
    yield node, depth, shown
    for child in children(node):
        yield from walk(child, shown, depth + 1)


def find(node, role, name):
    for candidate, _, _ in walk(node):
        if candidate.get_role_name() == role and candidate.get_name() == name:
            return candidate
    return None


def settings_window():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == "Tiko Mer":
            for window in children(app):
                if window.get_name() == "Tiko Mer Settings":
                    return window
    return None


def section_shown(window, label):
    header = SECTIONS[label]
    return any(shown and node.get_role_name() == "label" and node.get_name() == header
               for node, _, shown in walk(window))


def leading_number(text):
    if text == "Unlimited":
        return 0.0
    match = re.match(r"\s*(-?\d+(?:\.\d+)?)", text or "")
    return float(match.group(1)) if match else None


def slider_text(node):
    """The value label beside a slider: the label that follows it in its row."""
    parent = node.get_parent()
    siblings = children(parent) if parent is not None else []
    after = siblings[siblings.index(node) + 1:] if node in siblings else []
    for sibling in after:
        if sibling.get_role_name() == "label":
            return sibling.get_name()
    return None


def selected_entry(combo):
    for node, _, _ in walk(combo):
        if node.get_role_name() == "list item" and \
                node.get_state_set().contains(Atspi.StateType.SELECTED):
            return node.get_name()
    return ""


def entries_of(combo):
    return {node.get_name() for node, _, _ in walk(combo) if node.get_role_name() == "list item"}


class Report:
    def __init__(self):
        self.failures = []
        self.counts = {"named by value": 0, "value unread": 0, "sliders by step": 0, "unnamed": 0,
                       "named by a number": 0, "sections not shown": 0,
                       "buttons named alike": 0}

    def fail(self, kind, text):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.failures.append(text)


def check_and_dump(window, section, out, report):
    out.write(f"## {section}\n")
    seen_buttons = {}
    for node, depth, shown in walk(window):
        role = node.get_role_name()
        name = node.get_name() or ""
        description = node.get_description() or ""
        value = ""
        if "Value" in node.get_interfaces():
            value = "%g of %g..%g" % (Atspi.Value.get_current_value(node),
                                      Atspi.Value.get_minimum_value(node),
                                      Atspi.Value.get_maximum_value(node))
        elif role == "combo box":
            value = selected_entry(node)
        out.write("%s%s %r value=%r description=%r%s\n" % (
            "  " * depth, role, name, value, description, "" if shown else " (hidden)"))
        if not shown or role not in CONTROLS:
            continue
        where = f"{section}: {role} {name!r}"
        focusable = node.get_state_set().contains(Atspi.StateType.FOCUSABLE)
        if focusable and not name.strip():
            report.fail("unnamed", f"{where} takes the keyboard but has no name")
        if re.fullmatch(r"\s*-?\d+(\.\d+)?\s*(%|min|s|fps|/ day)?\s*", name):
            report.fail("named by a number", f"{where} is named by a number")
        if role == "combo box" and name in entries_of(node):
            report.fail("named by value", f"{where} is named by one of its entries")
        if role == "combo box" and entries_of(node) and not value:
            report.fail("value unread", f"{where} has no selected entry to read as its value")
        if role == "slider":
            current = Atspi.Value.get_current_value(node)
            text = slider_text(node)
            if text is not None and leading_number(text) != current:
                report.fail("sliders by step",
                            f"{where} reports {current:g} while {text!r} is shown")
        if role == "push button" and name:
            seen_buttons[name] = seen_buttons.get(name, 0) + 1
    for name, times in seen_buttons.items():
        if times > 1:
            # Buttons that do different things must not sound the same: the schedule cards
            # name theirs after their card ("Save reminder Stand up").
            report.fail("buttons named alike", f"{section}: {times} buttons named {name!r}")


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def main():
    dump_path = sys.argv[1]
    clicking = "--click" in sys.argv[2:]
    window = wait_for(settings_window, 20)
    if window is None:
        print("the settings window is not on the accessibility bus")
        return 1
    report = Report()
    sections = wait_for(lambda: find(window, "list", "Settings sections"))
    if sections is None:
        print("no list named \"Settings sections\"")
        return 1
    entries = [e for e in children(sections) if e.get_role_name() == "list item"]
    if [e.get_name() for e in entries] != list(SECTIONS):
        report.fail("sections not shown", "the section list holds %r" %
                    [e.get_name() for e in entries])
    tops = [Atspi.Component.get_extents(e, Atspi.CoordType.SCREEN).y for e in entries]
    spacing = min((b - a for a, b in zip(tops, tops[1:])), default=0)
    if spacing < MIN_ENTRY_SPACING:
        report.fail("sections not shown",
                    f"the section list's entries are {spacing} px apart (tops {tops})")
    with open(dump_path, "w", encoding="utf-8") as out:
        for entry in entries:
            label = entry.get_name()
            if label not in SECTIONS:
                continue
            action = next((i for i in range(Atspi.Action.get_n_actions(entry))
                           if Atspi.Action.get_action_name(entry, i) == "Toggle"), 0)
            Atspi.Action.do_action(entry, action)
            if not wait_for(lambda: section_shown(window, label), 5):
                report.fail("sections not shown",
                            f"selecting {label!r} through AT-SPI did not show it")
                # The rest of the section is still worth reading: the keyboard gets there.
                Atspi.Component.grab_focus(sections)
                keys = ["Home"] + ["Down"] * entries.index(entry)
                subprocess.run(["xdotool", "key", "--delay", "50"] + keys, check=True)
                if not wait_for(lambda: section_shown(window, label), 5):
                    continue
            check_and_dump(window, label, out, report)
    if clicking:
        # Back to front, so that every click changes the section.
        for entry in reversed(entries):
            label = entry.get_name()
            box = Atspi.Component.get_extents(entry, Atspi.CoordType.SCREEN)
            click(box.x + box.width // 2, box.y + box.height // 2)
            if not wait_for(lambda: section_shown(window, label), 5):
                report.fail("sections not shown",
                            f"a click on {label!r} at {box.x},{box.y} did not show it")
    for failure in report.failures:
        print("FAIL:", failure)
    for kind, count in report.counts.items():
        print(f"{kind}: {count}")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
