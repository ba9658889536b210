#pragma once

#include <cstdint>

// AVM1 action codes, for the compiler that writes them and the SWF library
// that walks and reads them. Codes from 0x80 carry a 16-bit length and a
// payload.
enum ActionCode : uint8_t
{
    ActEnd = 0x00,
    ActNextFrame = 0x04, ActPrevFrame = 0x05, ActPlay = 0x06, ActStop = 0x07,
    ActToggleQuality = 0x08, ActStopSounds = 0x09,
    ActAdd = 0x0A, ActSubtract = 0x0B, ActMultiply = 0x0C, ActDivide = 0x0D,
    ActEquals = 0x0E, ActLess = 0x0F, ActAnd = 0x10, ActOr = 0x11,
    ActNot = 0x12, ActStringEquals = 0x13, ActStringLength = 0x14, ActStringExtract = 0x15,
    ActPop = 0x17, ActToInteger = 0x18, ActGetVariable = 0x1C, ActSetVariable = 0x1D,
    ActSetTarget2 = 0x20, ActStringAdd = 0x21, ActGetProperty = 0x22, ActSetProperty = 0x23,
    ActCloneSprite = 0x24, ActRemoveSprite = 0x25, ActTrace = 0x26, ActStartDrag = 0x27, ActEndDrag = 0x28,
    ActStringLess = 0x29, ActThrow = 0x2A, ActCastOp = 0x2B, ActImplementsOp = 0x2C,
    ActRandomNumber = 0x30, ActMBStringLength = 0x31, ActCharToAscii = 0x32, ActAsciiToChar = 0x33,
    ActGetTime = 0x34, ActMBStringExtract = 0x35, ActMBCharToAscii = 0x36, ActMBAsciiToChar = 0x37,
    ActDelete = 0x3A, ActDelete2 = 0x3B, ActDefineLocal = 0x3C, ActCallFunction = 0x3D, ActReturn = 0x3E,
    ActModulo = 0x3F, ActNewObject = 0x40, ActDefineLocal2 = 0x41, ActInitArray = 0x42, ActInitObject = 0x43,
    ActTypeOf = 0x44, ActTargetPath = 0x45, ActEnumerate = 0x46, ActAdd2 = 0x47, ActLess2 = 0x48, ActEquals2 = 0x49,
    ActToNumber = 0x4A, ActToString = 0x4B, ActPushDuplicate = 0x4C, ActStackSwap = 0x4D,
    ActGetMember = 0x4E, ActSetMember = 0x4F, ActIncrement = 0x50, ActDecrement = 0x51,
    ActCallMethod = 0x52, ActNewMethod = 0x53, ActInstanceOf = 0x54, ActEnumerate2 = 0x55,
    ActBitAnd = 0x60, ActBitOr = 0x61, ActBitXor = 0x62, ActBitLShift = 0x63, ActBitRShift = 0x64,
    ActBitURShift = 0x65, ActStrictEquals = 0x66, ActGreater = 0x67, ActStringGreater = 0x68, ActExtends = 0x69,
    ActGotoFrame = 0x81, ActGetURL = 0x83, ActStoreRegister = 0x87, ActConstantPool = 0x88,
    ActWaitForFrame = 0x8A, ActSetTarget = 0x8B, ActGoToLabel = 0x8C, ActWaitForFrame2 = 0x8D,
    ActDefineFunction2 = 0x8E, ActTry = 0x8F, ActWith = 0x94, ActPush = 0x96, ActJump = 0x99,
    ActGetURL2 = 0x9A, ActDefineFunction = 0x9B, ActIf = 0x9D, ActCall = 0x9E, ActGotoFrame2 = 0x9F,
};
