// Keeps the shared tool library non-empty while it has no code of its own.
