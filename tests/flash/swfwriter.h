#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the few SWF tags the Flash tests need, uncompressed. Sizes are in
// pixels; the file stores them in twips (1/20 pixel).
class SwfWriter
{
public:
    SwfWriter(int width, int height, int version = 6);

    void setBackgroundColor(uint32_t rgb);
    // A filled rectangle at (x, y), as a shape character.
    void defineRectangle(uint16_t id, int x, int y, int width, int height, uint32_t rgb);
    // A button whose press of `key` (an ASCII code) sends the movie to frame `frame` (0 = first).
    void defineKeyButton(uint16_t id, uint16_t shapeId, uint8_t key, uint16_t frame);
    void placeObject(uint16_t id, uint16_t depth);
    // SharedObject.getLocal(name).data.x = 1, then flush() (ActionScript 1).
    void saveSharedObject(const std::string &name);
    void stop();
    void showFrame();

    std::string finish();

private:
    void tag(int code, const std::vector<uint8_t> &body);

    int m_width;
    int m_height;
    int m_version;
    int m_frames = 0;
    std::vector<uint8_t> m_tags;
};
