// Translation unit that keeps the core library non-empty while it grows.
namespace engine {}
