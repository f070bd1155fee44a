// Keeps the packaged-resources library non-empty when no asset file exists yet.
