#pragma once
// Easing curves of the tweens. Default eases like Linear. Each family comes as In, Out,
// InOut and OutIn, except Back, which has no OutIn, so that OutInBounce is 32.
enum class InterpType : int {
    Default = 0,
    Linear = 1,
    InBack = 2, OutBack, InOutBack,
    InQuad = 5, OutQuad, InOutQuad, OutInQuad,
    InCubic = 9, OutCubic, InOutCubic, OutInCubic,
    InQuart = 13, OutQuart, InOutQuart, OutInQuart,
    InQuint = 17, OutQuint, InOutQuint, OutInQuint,
    InSine = 21, OutSine, InOutSine, OutInSine,
    InExpo = 25, OutExpo, InOutExpo, OutInExpo,
    InBounce = 29, OutBounce, InOutBounce, OutInBounce,
};

// Progress t (0..1) through the curve; 0 maps to 0 and 1 to 1 for every curve.
float Ease(InterpType type, float t);
