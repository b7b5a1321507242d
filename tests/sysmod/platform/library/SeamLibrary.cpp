// A shared library that the seam's loader tests open from a temporary root.
extern "C" int qvSeamAnswer(int value)
{
    return value * 2 + 1;
}
