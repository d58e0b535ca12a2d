#pragma once
// The player's coins, the profile key "money". Every payment and charge goes through here, so no
// amount, however large, can wrap the count: it stays between 0 and the largest int.
class Coins {
 public:
  static int Balance();
  // Adds coins (takes them when negative) and stores the new count.
  static void Add(int coins);
  // a + b, held at the ends of the int range instead of wrapping.
  static int SaturatingAdd(int a, int b);
};
