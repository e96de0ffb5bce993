#!/usr/bin/python3
"""A one-message SMTP server on 127.0.0.1 for the mail tests.

Usage: smtp_sink.py OUTDIR SECONDS
Listens on a free port and writes it to OUTDIR/port; saves the first message it receives as
OUTDIR/message.eml and its envelope as OUTDIR/envelope (sender, then one recipient a line),
then exits 0. Exits 1 when no message came within SECONDS.
"""
import asyncio
import os
import pathlib
import sys

from aiosmtpd.smtp import SMTP

out = pathlib.Path(sys.argv[1])
seconds = float(sys.argv[2])


class Handler:
    def __init__(self, done):
        self.done = done

    async def handle_DATA(self, server, session, envelope):
        (out / "message.eml").write_bytes(envelope.original_content)
        (out / "envelope").write_text("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        self.done.set()
        return "250 OK"


async def main():
    done = asyncio.Event()
    loop = asyncio.get_running_loop()
    # A fixed host name: the default asks DNS for this machine's name.
    server = await loop.create_server(lambda: SMTP(Handler(done), hostname="sink.localhost"),
                                      "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    (out / "port.tmp").write_text("%d\n" % port)
    os.replace(out / "port.tmp", out / "port")
    try:
        await asyncio.wait_for(done.wait(), seconds)
        return 0
    except asyncio.TimeoutError:
        return 1
    finally:
        server.close()


sys.exit(asyncio.run(main()))
