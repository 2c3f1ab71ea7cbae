/*
 * Gives the distance range over the mud and dry groups that are set, or for a single group.
 * Without a header both ends are 0, and either output pointer may be null.
 */
#include "views/WaveDistanceScale.h"

#include "core/FykCompute.h"
#include "core/FykGlobals.h"

#include <algorithm>

namespace {

bool isSet(const std::pair<int, int> &range)
{
    return range.first != -1 && range.second != -1;
}

} // namespace

void waveDistanceRange(const FileHeaderPtr &header, double *start, double *end)
{
    double s = 0.0, e = 0.0;
    if (header) {
        const bool mud = isSet(getMudGroupRange());
        if (mud)
            getMudDistanceRange(header, &s, &e);
        if (isSet(getDryGroupRange())) {
            double ds = 0.0, de = 0.0;
            getDryDistanceRange(header, &ds, &de);
            if (mud) {
                // Mud 10 to 40 and dry 30 to 60 give 10 to 60.
                s = std::min(s, ds);
                e = std::max(e, de);
            } else {
                // Dry alone is copied, since a minimum with the initial 0 would pull a positive
                // start down to 0.
                s = ds;
                e = de;
            }
        }
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
}

void recordDistanceRange(const FileHeaderPtr &header, int groupIndex, double *start, double *end)
{
    double s = 0.0, e = 0.0;
    waveDistanceRange(header, &s, &e);
    if (header)
        getGroupDistanceRange(header, groupIndex, &s, &e);
    if (start)
        *start = s;
    if (end)
        *end = e;
}
