#pragma once
// The one value of pi used by every angle computation (rotated pictures, rule slopes, rotated
// text), so that all of them round alike.

constexpr double kPi = 3.14159265359;
