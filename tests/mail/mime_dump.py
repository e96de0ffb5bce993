#!/usr/bin/python3
"""Parses a mail message with Python's email package and prints what a mail client would see.

Usage: mime_dump.py MESSAGE OUTDIR
Prints one line per fact: "header NAME: VALUE" (decoded), "address NAME: DISPLAY|ADDR-SPEC",
"date-ok", "type TYPE", "defect TEXT", "attachment N FILENAME". Writes the plain-text body to
OUTDIR/body.txt (UTF-8) and attachment N's bytes to OUTDIR/attachment-N.
"""
import email
import email.policy
import email.utils
import pathlib
import sys

# A message taken from SMTP has CR LF line ends; a local mailbox stores it with LF.
raw = pathlib.Path(sys.argv[1]).read_bytes().replace(b"\r\n", b"\n")
out = pathlib.Path(sys.argv[2])
msg = email.message_from_bytes(raw, policy=email.policy.default)

for name, value in msg.items():
    print("header %s: %s" % (name, value))
for name in ("From", "To", "Cc", "Bcc"):
    if msg[name] is not None:
        for addr in msg[name].addresses:
            print("address %s: %s|%s" % (name, addr.display_name, addr.addr_spec))
if msg["Date"] is not None and msg["Date"].datetime is not None:
    print("date-ok")
print("type %s" % msg.get_content_type())

for part in msg.walk():
    for defect in part.defects:
        print("defect %s" % type(defect).__name__)

body = msg.get_body(preferencelist=("plain",))
(out / "body.txt").write_text(body.get_content() if body is not None else "", encoding="utf-8")
if body is not None:
    print("body-charset %s" % body.get_content_charset())

for n, part in enumerate(msg.iter_attachments()):
    print("attachment %d %s" % (n, part.get_filename()))
    (out / ("attachment-%d" % n)).write_bytes(part.get_payload(decode=True))
