#include "announcement_pacing.h"

#include <algorithm>

std::optional<AnnouncementPacing::Clock::duration>
AnnouncementPacing::changed(Clock::time_point now) {
    if (m_waiting)
        return std::nullopt;
    const Clock::duration wait =
        m_toldAt ? std::max(Clock::duration::zero(), interval - (now - *m_toldAt))
                 : Clock::duration::zero();
    m_waiting = wait > Clock::duration::zero();
    return wait;
}

bool AnnouncementPacing::tell(double value, Clock::time_point now) {
    m_waiting = false;
    if (m_toldAt && value == m_told)
        return false;
    m_told = value;
    m_toldAt = now;
    return true;
}
