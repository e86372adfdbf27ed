// Moulded and canned packages: DIP and QFP chips, relays, a TO-220 regulator, a crystal, a SIP resistor network.
#pragma once

#include "part.h"

#include <string>
#include <vector>

// A dual in-line package standing with its pin rows left and right; pin 1 top left, notch at the top.
class DipPackage : public Part {
public:
    DipPackage(Vec2 centre, int pins, Material moulding, std::vector<std::string> marking, std::string name);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

    Vec2 pin(int number) const; // numbered from 1, anticlockwise as seen from above

private:
    Vec2 centre_;
    int pins_;
    Material moulding_;
    std::vector<std::string> marking_;
    std::string name_;

    float halfLength() const;
    float halfWidth() const;
};

// A square quad flat package with gull-wing leads on all four sides.
class QuadFlatPackage : public Part {
public:
    QuadFlatPackage(Vec2 centre, int leadsPerSide, std::vector<std::string> marking);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

    // Where lead `index` of `side` (0 left, 1 bottom, 2 right, 3 top) meets its pad.
    Vec2 padCentre(int side, int index) const;

private:
    Vec2 centre_;
    int leadsPerSide_;
    std::vector<std::string> marking_;
};

// A sealed signal relay: a plastic box printed on top, its pins hidden beneath it.
class Relay : public Part {
public:
    Relay(float left, float top, float width, float height);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    float left_;
    float top_;
    float width_;
    float height_;
};

// A TO-220 regulator standing upright, its metal tab towards the top of the picture.
class UprightTo220 : public Part {
public:
    explicit UprightTo220(Vec2 centre);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
};

// A low-profile HC-49 crystal can lying along the x axis.
class Crystal : public Part {
public:
    Crystal(Vec2 centre, std::string frequency);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    std::string frequency_;
};

// A single in-line resistor network, a thin upright slab along the x axis.
class SipNetwork : public Part {
public:
    SipNetwork(Vec2 firstPin, int pins, std::string marking);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 firstPin_;
    int pins_;
    std::string marking_;
};
