// Only carries the precompiled header that the window libraries share.
