#!/usr/bin/python3
"""A window that drags the files named on its command line, as a file manager does.

The end-to-end tests press the pointer on it and move it onto the wizard: GTK then hands
the files over by X's drag-and-drop protocol, as a text/uri-list, while this window stays
the active one. It prints "dropped" once the target has taken them.
Usage: drag_files.py <file>...
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

uris = [GLib.filename_to_uri(path, None) for path in sys.argv[1:]]

window = Gtk.Window(title="Stems to drag")
window.set_default_size(200, 100)
window.move(0, 0)
area = Gtk.EventBox()
area.add(Gtk.Label(label="Stems"))
area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
area.drag_source_add_uri_targets()
area.connect("drag-data-get", lambda _w, _c, data, _i, _t: data.set_uris(uris))
failed = []


def on_failed(_widget, _context, result):
    failed.append(result)
    print(f"failed: {result.value_nick}", flush=True)
    return False


def on_end(_widget, _context):
    if not failed:
        print("dropped", flush=True)


area.connect("drag-failed", on_failed)
area.connect("drag-end", on_end)
window.add(area)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
