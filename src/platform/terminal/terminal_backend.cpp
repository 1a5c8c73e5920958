// Placeholder until the terminal backend is built.
