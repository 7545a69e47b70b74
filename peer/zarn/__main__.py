"""python3 -m zarn run APP_DIR [--port N] [--host H]: runs an app and restarts it on every save.
python3 -m zarn reference [FILE]: writes the control reference (default: standard output)."""

import argparse
import sys


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m zarn")
    commands = parser.add_subparsers(dest="command", required=True)
    run = commands.add_parser("run", help="run an app folder, restarting it on every save")
    run.add_argument("app_dir", help="the app's folder (with main.py)")
    run.add_argument("--host", default="127.0.0.1")
    run.add_argument("--port", type=int, default=8550)
    run.add_argument("--no-watch", action="store_true", help="run once, no restarts")
    ref = commands.add_parser("reference", help="write the control reference")
    ref.add_argument("file", nargs="?")
    args = parser.parse_args(argv)
    if args.command == "reference":
        from . import reference
        if args.file:
            reference.write(args.file)
        else:
            sys.stdout.write(reference.render())
        return 0
    from . import reload
    return reload.run(args.app_dir, args.host, args.port, watch=not args.no_watch)


if __name__ == "__main__":
    sys.exit(main())
