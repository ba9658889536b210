#pragma once

// The small pictures of the program's own: the kinds of library items and
// selections, and the panels' picture buttons. They are drawn as vectors on
// a 16 x 16 grid, so they stay sharp at any size and screen scale.

#include <QIcon>
#include <QPixmap>

enum class CPicture
{
    // The library's row images, in the order of their indices.
    FolderClosed,
    FolderOpen,
    Button,
    MovieClip,
    Graphic,
    Group,
    Sound,
    Image,
    Text,
    Video,
    // The panels' kinds.
    Shape,
    Mixed,
    Frame,
    Movie,
    // The text panel's buttons.
    Selectable,
    SelectableLocked,
    ShowBorder,
    Editable,
    Bold,
    Italic,
    AlignLeft,
    AlignCenter,
    AlignRight,
    // The frame panel's button.
    ImportSound,
};

// The picture at size x size logical pixels (drawn once per size).
QPixmap GetPicture(CPicture picture, int size = 16);
QIcon GetPictureIcon(CPicture picture);
// The library's row image of an index (0 closed folder ... 9 video); the
// closed folder for an index out of range.
CPicture LibraryRowPicture(int imageIndex);
