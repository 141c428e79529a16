#pragma once
// Escape closes a box or a window on a press, never on a held key's repeats. A key left
// down (say by an automation tool whose release went to a box the press had closed)
// would otherwise close every box the moment it shows, and the windows behind them, for
// as long as it is held.
//
// X repeats a held key as release-press pairs with one timestamp; Qt marks such a press
// as a repeat only when the pair arrives together, so the pairs are recognised here too.

// Installs the rule for the whole application; later calls do nothing.
void IgnoreHeldEscape();
