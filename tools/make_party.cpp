// Placeholder until the party generator is built.
int main() { return 0; }
