#!/usr/bin/env python3
"""Serves build-web/ over HTTP: serve.py [--host H] [--port P] [DIR]. 127.0.0.1 by default."""
import argparse
import functools
import http.server
import os


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.data': 'application/octet-stream'}

    def end_headers(self):
        # A rebuilt game is loaded at once, never an old copy from the browser's cache.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('dir', nargs='?', default='build-web')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, 'index.html')):
        parser.exit(2, f'serve.py: no index.html in {args.dir}: run scripts/dev.sh web first\n')
    handler = functools.partial(Handler, directory=args.dir)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        print(f'carrom: serving {args.dir} on http://{args.host}:{server.server_address[1]}/',
              flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
