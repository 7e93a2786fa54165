"""Reads an exported file with a standard reader and prints what it found as
JSON, so that the export test compares the reader's view, not ours.
Usage: read_exports.py csv|vcf|vcf-desktop FILE
vcf-desktop reads the cards with the contacts library of the desktop's
address books (evolution-data-server, through GObject introspection)."""
import base64
import csv
import json
import struct
import sys

import vobject


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    return {"header": rows[0], "rows": rows[1:]}


def raw_photos(path):
    """vobject reads PHOTO as a text list and cuts a data URI at its comma,
    so the photos are taken from the unfolded content lines: the URI's head
    and the size in the PNG header."""
    with open(path, encoding="utf-8", newline="") as f:
        unfolded = f.read().replace("\r\n ", "")
    photos = []
    for card in unfolded.split("BEGIN:VCARD\r\n")[1:]:
        line = next((l for l in card.split("\r\n") if l.startswith("PHOTO:")), None)
        if line is None:
            photos.append("")
            continue
        head, data = line[len("PHOTO:"):].split(",", 1)
        png = base64.b64decode(data, validate=True)
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            photos.append(head + " not PNG")
            continue
        width, height = struct.unpack(">II", png[16:24])
        photos.append("%s %dx%d" % (head, width, height))
    return photos


def read_vcf(path):
    cards = []
    with open(path, encoding="utf-8", newline="") as f:
        for card in vobject.readComponents(f.read(), validate=True):
            content = card.contents
            found = {
                "version": card.version.value,
                "uid": card.uid.value if "uid" in content else "",
                "fn": card.fn.value,
                "n": [card.n.value.family, card.n.value.given],
                "tel": [t.value for t in content.get("tel", [])],
                "adr": [[a.params.get("TYPE", [""])[0], a.value.street] for a in content.get("adr", [])],
                "bday": card.bday.value if "bday" in content else "",
                "note": [n.value for n in content.get("note", [])],
            }
            cards.append(found)
    for card, photo in zip(cards, raw_photos(path)):
        card["photo"] = photo
    return cards


def read_vcf_desktop(path):
    """Each card as the desktop's address book takes it in: every property
    by name with its decoded values. The file is cut into cards at the
    END:VCARD line, as an address book's import does."""
    import gi
    gi.require_version("EBookContacts", "1.2")
    from gi.repository import EBookContacts

    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    cards = []
    for card_text in text.split("END:VCARD\r\n")[:-1]:
        contact = EBookContacts.Contact.new_from_vcard(card_text + "END:VCARD\r\n")
        found = {}
        # EContact's own get_attributes takes a field; the card's takes none.
        for attribute in EBookContacts.VCard.get_attributes(contact):
            found.setdefault(attribute.get_name(), []).append(attribute.get_values())
        cards.append(found)
    return cards


READERS = {"csv": read_csv, "vcf": read_vcf, "vcf-desktop": read_vcf_desktop}

if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps(READERS[kind](path), ensure_ascii=False))
