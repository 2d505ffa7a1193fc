// Placeholder until the stand-in engine lands: ends at once.
int main() { return 0; }
