#pragma once
// The screen edge a banner sits on; the numbers are the ones scene components are set with.
enum class BannerPosition { Top = 0, Bottom = 1 };
