class Planted { function Planted() {} }
