#!/usr/bin/env python3
"""A chat-completions endpoint on 127.0.0.1 standing in for the user's AI provider.

fake_ai_provider.py DIR MESSAGE [REFUSAL]: listens on a free port, writes it to DIR/port, appends
every request it receives, byte for byte as read from the socket (request line, headers and
body), to DIR/requests.raw, and answers each with a comment whose message is MESSAGE; with
REFUSAL, it answers each with status 401 and REFUSAL as the provider's error message instead.
"""
import json
import pathlib
import socketserver
import sys

folder = pathlib.Path(sys.argv[1])
message = sys.argv[2]
refusal = sys.argv[3] if len(sys.argv) > 3 else None


def answer_body():
    if refusal is not None:
        return json.dumps({"error": {"message": refusal, "type": "invalid_request_error"}}).encode()
    comment = json.dumps({"mood": "funny", "message": message})
    return json.dumps({
        "id": "cmpl-e2e",
        "object": "chat.completion",
        "model": "e2e-model",
        "choices": [{"index": 0, "finish_reason": "stop",
                     "message": {"role": "assistant", "content": comment}}],
        "usage": {"prompt_tokens": 10, "completion_tokens": 10, "total_tokens": 20},
    }).encode()


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        while True:
            head = b""
            while not head.endswith(b"\r\n\r\n"):
                line = self.rfile.readline()
                if not line:
                    return
                head += line
            length = 0
            for line in head.split(b"\r\n"):
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            body = self.rfile.read(length) if length else b""
            with open(folder / "requests.raw", "ab") as raw:
                raw.write(head + body + b"\n=== end of request ===\n")
            reply = answer_body()
            status = b"401 Unauthorized" if refusal is not None else b"200 OK"
            self.wfile.write(b"HTTP/1.1 " + status + b"\r\nContent-Type: application/json\r\n"
                             b"Content-Length: " + str(len(reply)).encode() + b"\r\n\r\n" + reply)
            self.wfile.flush()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


with Server(("127.0.0.1", 0), Handler) as server:
    (folder / "port.new").write_text(str(server.server_address[1]))
    (folder / "port.new").rename(folder / "port")
    server.serve_forever()
