#pragma once

// Installs a test's own services while it lives and puts back what was installed before, so the
// later tests of the process keep the game's.
template <class Services>
class InstalledServices
{
public:
    InstalledServices(Services& mine, Services& previous) : m_previous(&previous) { Services::Install(&mine); }
    ~InstalledServices() { Services::Install(m_previous); }
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

    Services& Previous() const { return *m_previous; }

private:
    Services* m_previous;
};
