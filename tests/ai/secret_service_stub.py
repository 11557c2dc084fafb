#!/usr/bin/python3
"""A Secret Service on the session bus for tests of callers that must not hang on it.

Usage: secret_service_stub.py never|late [DELAY_SECONDS]

never: owns the service's name and swallows every call addressed to it without an answer, as a
       keyring waiting for a prompt that nobody can see does.
late:  a small in-memory keyring (plain sessions, one default collection, no locking) whose
       searches and stores answer only after DELAY_SECONDS (3 by default).

Prints "ready" once the name is owned.
"""
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.secrets"
ROOT = "/org/freedesktop/secrets"
COLLECTION = ROOT + "/collection/login"
SESSION = ROOT + "/session/s1"
SERVICE_IFACE = "org.freedesktop.Secret.Service"
COLLECTION_IFACE = "org.freedesktop.Secret.Collection"
ITEM_IFACE = "org.freedesktop.Secret.Item"
PROPS_IFACE = "org.freedesktop.DBus.Properties"


def never(bus):
    # Held so that the calls stay unanswered rather than being dropped.
    held = []

    def swallow(_conn, message):
        if (message.get_type() == dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL
                and message.get_destination() in (NAME, bus.get_unique_name())
                and message.get_interface() != "org.freedesktop.DBus.Peer"):
            held.append(message)
            print("held", message.get_member(), flush=True)
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED

    bus.add_message_filter(swallow)


class Item(dbus.service.Object):
    def __init__(self, bus, path, attributes, secret, label):
        super().__init__(bus, path)
        self.attributes = dict(attributes)
        self.secret = bytes(secret)
        self.label = label

    @dbus.service.method(ITEM_IFACE, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, _session):
        return (dbus.ObjectPath(SESSION), dbus.ByteArray(b""), dbus.ByteArray(self.secret),
                "text/plain")

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, _iface, name):
        return self.GetAll(ITEM_IFACE)[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _iface):
        return {"Locked": False, "Label": self.label,
                "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
                "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}


class Keyring:
    def __init__(self, bus, delay):
        self.bus = bus
        self.delay_ms = int(delay * 1000)
        self.items = {}

    def later(self, reply, value):
        GLib.timeout_add(self.delay_ms, lambda: (reply(*value), False)[1])

    def search(self, attributes):
        wanted = dict(attributes)
        return [dbus.ObjectPath(p) for p, item in self.items.items()
                if all(item.attributes.get(k) == v for k, v in wanted.items())]

    def store(self, properties, secret, replace):
        attributes = dict(properties.get(ITEM_IFACE + ".Attributes", {}))
        label = str(properties.get(ITEM_IFACE + ".Label", ""))
        existing = self.search(attributes) if replace else []
        if existing:
            item = self.items[str(existing[0])]
            item.secret = bytes(secret[2])
            return existing[0]
        path = "%s/i%d" % (COLLECTION, len(self.items) + 1)
        self.items[path] = Item(self.bus, path, attributes, secret[2], label)
        return dbus.ObjectPath(path)


class Service(dbus.service.Object):
    def __init__(self, bus, keyring):
        super().__init__(bus, ROOT)
        self.keyring = keyring

    @dbus.service.method(SERVICE_IFACE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, _input):
        if algorithm != "plain":
            raise dbus.exceptions.DBusException(
                "only plain", name="org.freedesktop.DBus.Error.NotSupported")
        return (dbus.String("", variant_level=1), dbus.ObjectPath(SESSION))

    @dbus.service.method(SERVICE_IFACE, in_signature="a{ss}", out_signature="aoao",
                         async_callbacks=("reply", "error"))
    def SearchItems(self, attributes, reply, error):
        self.keyring.later(reply, (self.keyring.search(attributes), dbus.Array([], "o")))

    @dbus.service.method(SERVICE_IFACE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        return (objects, dbus.ObjectPath("/"))

    @dbus.service.method(SERVICE_IFACE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        return dbus.Dictionary({p: self.keyring.items[str(p)].GetSecret(session)
                                for p in items if str(p) in self.keyring.items},
                               signature="o(oayays)")

    @dbus.service.method(SERVICE_IFACE, in_signature="s", out_signature="o")
    def ReadAlias(self, _name):
        return dbus.ObjectPath(COLLECTION)

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, _iface, name):
        return self.GetAll(SERVICE_IFACE)[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _iface):
        return {"Collections": dbus.Array([dbus.ObjectPath(COLLECTION)], "o")}


class Collection(dbus.service.Object):
    def __init__(self, bus, keyring, path):
        super().__init__(bus, path)
        self.keyring = keyring

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{sv}(oayays)b", out_signature="oo",
                         async_callbacks=("reply", "error"))
    def CreateItem(self, properties, secret, replace, reply, error):
        item = self.keyring.store(properties, secret, replace)
        self.keyring.later(reply, (item, dbus.ObjectPath("/")))

    @dbus.service.method(COLLECTION_IFACE, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return self.keyring.search(attributes)

    @dbus.service.method(PROPS_IFACE, in_signature="ss", out_signature="v")
    def Get(self, _iface, name):
        return self.GetAll(COLLECTION_IFACE)[name]

    @dbus.service.method(PROPS_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _iface):
        return {"Items": dbus.Array(list(map(dbus.ObjectPath, self.keyring.items)), "o"),
                "Label": "Login", "Locked": False,
                "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "never"
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = []
    if mode == "never":
        never(bus)
    elif mode == "late":
        keyring = Keyring(bus, float(sys.argv[2]) if len(sys.argv) > 2 else 3.0)
        keep = [Service(bus, keyring), Collection(bus, keyring, COLLECTION),
                Collection(bus, keyring, ROOT + "/aliases/default")]
    else:
        sys.exit("unknown mode " + mode)
    # Kept: the name is given up when this object goes.
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep, name


if __name__ == "__main__":
    main()
