// The sound-effect seam: the one place that hands a sample to the mixer.
#include "main/settings.h"
#include "main/sound.h"

void playSound(int sample, int pan)
{
    if (!soundInstalled || settings.sfxVolume <= 0)
        return;
    SAMPLE* s = soundSample(sample);
    if (!s)
        return;
    play_sample(s, settings.sfxVolume, pan, 1000, 0);
}
