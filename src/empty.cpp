// Placeholder for a folder that has no routines yet.
