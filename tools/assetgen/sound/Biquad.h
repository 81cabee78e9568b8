#pragma once

namespace snd
{

// Second-order filter (the usual cookbook shapes). Coefficients may be changed
// every sample for sweeps; the state carries over.
class Biquad
{
public:
    void lowpass(float hz, float q);
    void highpass(float hz, float q);
    // Unity gain at the centre.
    void bandpass(float hz, float q);

    float process(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    void reset() { x1 = x2 = y1 = y2 = 0; }

private:
    void set(float nb0, float nb1, float nb2, float na0, float na1, float na2);

    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

} // namespace snd
